/*
** zend_extensions.h: Zend extensions, libraries that hook into the
** compiler and executor (op-array handlers and friends) rather than only
** offering functions. The engine keeps them in the list zend_extensions,
** in load order, and calls each record's handlers in list order.
*/
#ifndef ZEND_EXTENSIONS_H
#define ZEND_EXTENSIONS_H

#include "zend_compile.h"
#include "zend_llist.h"

#define ZEND_EXTENSION_API_NO 220100525
#define ZEND_EXTENSION_BUILD_ID "API220100525,TS,VC9"

typedef struct _zend_extension_version_info {
    int zend_extension_api_no;
    const char *build_id;
} zend_extension_version_info;

typedef struct _zend_extension zend_extension;

typedef int (*startup_func_t)(zend_extension *extension);
typedef void (*shutdown_func_t)(zend_extension *extension);
typedef void (*activate_func_t)(void);
typedef void (*deactivate_func_t)(void);
typedef void (*message_handler_func_t)(int message, void *arg);
typedef void (*op_array_handler_func_t)(zend_op_array *op_array);
typedef void (*statement_handler_func_t)(zend_op_array *op_array);
typedef void (*fcall_begin_handler_func_t)(zend_op_array *op_array);
typedef void (*fcall_end_handler_func_t)(zend_op_array *op_array);
typedef void (*op_array_ctor_func_t)(zend_op_array *op_array);
typedef void (*op_array_dtor_func_t)(zend_op_array *op_array);

struct _zend_extension {
    char *name;
    char *version;
    char *author;
    char *URL;
    char *copyright;

    startup_func_t startup;
    shutdown_func_t shutdown;
    activate_func_t activate;
    deactivate_func_t deactivate;

    message_handler_func_t message_handler;

    op_array_handler_func_t op_array_handler;

    statement_handler_func_t statement_handler;
    fcall_begin_handler_func_t fcall_begin_handler;
    fcall_end_handler_func_t fcall_end_handler;

    op_array_ctor_func_t op_array_ctor;
    op_array_dtor_func_t op_array_dtor;

    int (*api_no_check)(int api_no);
    int (*build_id_check)(const char *build_id);
    void *reserved3;
    void *reserved4;
    void *reserved5;
    void *reserved6;
    void *reserved7;
    void *reserved8;

    void *handle;
    int resource_number;
};

#define ZEND_EXTMSG_NEW_EXTENSION 1

#define ZEND_EXT_API ZEND_DLEXPORT

BEGIN_EXTERN_C()

/* The loaded Zend extensions, as zend_extension records, in load order. */
extern ZEND_API zend_llist zend_extensions;

ZEND_API int zend_load_extension(const char *path);
ZEND_API int zend_register_extension(zend_extension *new_extension, void *handle);
ZEND_API zend_extension *zend_get_extension(const char *extension_name);
ZEND_API int zend_get_resource_handle(zend_extension *extension);
ZEND_API void zend_extension_dispatch_message(int message, void *arg);

int zend_startup_extensions_mechanism(void);
int zend_startup_extensions(void);
void zend_shutdown_extensions(void);

/* Calls every extension's op_array_handler (in list order), for pass_two. */
void zend_extension_op_array_handler(zend_op_array *op_array);
void zend_extension_op_array_ctor(zend_op_array *op_array);
void zend_extension_op_array_dtor(zend_op_array *op_array);

END_EXTERN_C()

#endif
