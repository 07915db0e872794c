/*
** tsrm_virtual_cwd.cpp: path expansion and real paths.
**
** A path is first joined to the state's directory and its '\' separators
** turned into '/'. Real paths then come from the system's realpath, which
** follows symbolic links part by part; plain expansion folds "." and ".."
** by text alone, for names that need not exist yet.
*/
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tsrm_virtual_cwd.h"

/* `path`, made absolute against `cwd`, with '/' separators; NULL when the
** result would not fit in MAXPATHLEN. */
static char *join_path(const char *cwd, int cwd_length, const char *path)
{
    size_t path_length = strlen(path);
    size_t prefix = IS_ABSOLUTE_PATH(path, path_length) ? 0 : (size_t) cwd_length + 1;
    char *joined;

    if (prefix + path_length >= MAXPATHLEN) {
        return NULL;
    }
    joined = (char *) malloc(prefix + path_length + 1);
    if (!joined) {
        return NULL;
    }
    if (prefix) {
        memcpy(joined, cwd, cwd_length);
        joined[cwd_length] = DEFAULT_SLASH;
    }
    memcpy(joined + prefix, path, path_length + 1);
    for (char *p = joined; *p; p++) {
        if (IS_SLASH(*p)) {
            *p = DEFAULT_SLASH;
        }
    }
    return joined;
}

/* Folds empty parts, "." and ".." in place; ".." stops at the root. */
static void expand_path(char *path)
{
    char *out = path;
    const char *in = path;
    int absolute = IS_SLASH(*path);

    if (absolute) {
        out++;
    }
    while (*in) {
        const char *end;
        size_t len;
        int last;

        while (IS_SLASH(*in)) {
            in++;
        }
        end = in;
        while (*end && !IS_SLASH(*end)) {
            end++;
        }
        len = end - in;
        last = !*end; /* the separator written below may land on the NUL */
        if (len == 2 && in[0] == '.' && in[1] == '.') {
            char *base = path + absolute;
            if (out > base) {
                out--;
                while (out > base && !IS_SLASH(out[-1])) {
                    out--;
                }
            }
        } else if (len > 0 && !(len == 1 && in[0] == '.')) {
            memmove(out, in, len);
            out += len;
            *out++ = DEFAULT_SLASH;
        }
        if (last) {
            break;
        }
        in = end;
    }
    if (out > path + absolute) {
        out--;
    }
    *out = '\0';
}

CWD_API int virtual_file_ex(cwd_state *state, const char *path, verify_path_func verify_path,
                            int use_realpath)
{
    char *joined = join_path(state->cwd, state->cwd_length, path);
    char *resolved = NULL;

    if (!joined) {
        return 1;
    }
    if (use_realpath != CWD_EXPAND) {
        resolved = realpath(joined, NULL);
        if (!resolved && use_realpath == CWD_REALPATH) {
            free(joined);
            return 1;
        }
    }
    if (resolved) {
        free(joined);
    } else {
        expand_path(joined);
        resolved = joined;
    }
    if (strlen(resolved) >= MAXPATHLEN) {
        free(resolved);
        return 1;
    }

    cwd_state result = {resolved, (int) strlen(resolved)};
    if (verify_path && verify_path(&result)) {
        free(resolved);
        return 1;
    }
    free(state->cwd);
    *state = result;
    return 0;
}

CWD_API char *tsrm_realpath(const char *path, char *real_path, void ***tsrm_ls)
{
    char cwd[MAXPATHLEN];
    cwd_state state;

    if (!getcwd(cwd, sizeof(cwd))) {
        return NULL;
    }
    state.cwd = strdup(cwd);
    state.cwd_length = (int) strlen(cwd);
    if (virtual_file_ex(&state, path, NULL, CWD_REALPATH)) {
        free(state.cwd);
        return NULL;
    }
    if (!real_path) {
        return state.cwd;
    }
    memcpy(real_path, state.cwd, state.cwd_length + 1);
    free(state.cwd);
    return real_path;
}

CWD_API char *virtual_realpath(const char *path, char *real_path, void ***tsrm_ls)
{
    return tsrm_realpath(path, real_path, tsrm_ls);
}
