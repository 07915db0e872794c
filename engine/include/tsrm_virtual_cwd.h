/*
** tsrm_virtual_cwd.h: path expansion and real paths.
**
** The engine keeps no per-thread working directory: relative paths are
** taken against the process's. Both '/' and '\' separate path parts, as on
** Windows; results use '/'.
*/
#ifndef TSRM_VIRTUAL_CWD_H
#define TSRM_VIRTUAL_CWD_H

#include "TSRM.h"

#define CWD_API ZEND_API

#define DEFAULT_SLASH '/'
#define IS_SLASH(c) ((c) == '/' || (c) == '\\')
#define IS_SLASH_P(c) IS_SLASH(*(c))
#define IS_ABSOLUTE_PATH(path, len) ((len) > 0 && IS_SLASH((path)[0]))

/* How virtual_file_ex treats the path. */
#define CWD_EXPAND 0   /* only fold "." and ".."; the file need not exist */
#define CWD_FILEPATH 1 /* follow symbolic links when the file exists, else expand */
#define CWD_REALPATH 2 /* follow symbolic links; the file must exist */

typedef struct _cwd_state {
    char *cwd; /* malloc'ed, NUL-terminated */
    int cwd_length;
} cwd_state;

/* Checks a resolved path; nonzero refuses it. */
typedef int (*verify_path_func)(const cwd_state *);

BEGIN_EXTERN_C()

/* Resolves `path` against state->cwd and leaves the result in `state`.
** Returns 0, or 1 when the path cannot be resolved or verify_path refuses it. */
CWD_API int virtual_file_ex(cwd_state *state, const char *path, verify_path_func verify_path,
                            int use_realpath);

/* The real path of an existing file into real_path (MAXPATHLEN bytes);
** returns real_path, or NULL when the file does not exist. An empty path
** names the working directory. */
CWD_API char *virtual_realpath(const char *path, char *real_path, void ***tsrm_ls);

/* As virtual_realpath; with real_path NULL the result is malloc'ed. */
CWD_API char *tsrm_realpath(const char *path, char *real_path, void ***tsrm_ls);

END_EXTERN_C()

#endif
