/*
** zend_extensions.cpp: Zend extensions: loading them from libraries (the
** zend_extension= lines of php.ini), their list in load order, their
** start-up and shutdown, and the calls of their handlers.
**
** The list holds copies of the extensions' records. An extension may
** relink elements of the list by hand, its own included, while the
** extensions start (one moves itself to the head that way); the start-up
** walk and the handler calls follow the links as they find them.
*/
#include <dlfcn.h>

#include "zend_extensions.h"
#include "zend/zend_dl.h"

ZEND_API zend_llist zend_extensions;
static int last_resource_number;

static void zend_extension_dtor(void *data)
{
    zend_extension *extension = (zend_extension *) data;

    if (extension->handle)
        zend_dl_unload(extension->handle);
}

int zend_startup_extensions_mechanism(void)
{
    zend_llist_init(&zend_extensions, sizeof(zend_extension), zend_extension_dtor, 1);
    last_resource_number = 0;
    return SUCCESS;
}

ZEND_API int zend_register_extension(zend_extension *new_extension, void *handle)
{
    zend_extension extension = *new_extension;

    extension.handle = handle;
    zend_extension_dispatch_message(ZEND_EXTMSG_NEW_EXTENSION, &extension);
    zend_llist_add_element(&zend_extensions, &extension);
    return SUCCESS;
}

/* Is the library, by its version record, built for this engine? Says why
** not on standard error. The extension's own checks may accept it. */
static int zend_extension_fits(const zend_extension *extension,
                               const zend_extension_version_info *info)
{
    if (info->zend_extension_api_no != ZEND_EXTENSION_API_NO &&
        (!extension->api_no_check || extension->api_no_check(ZEND_EXTENSION_API_NO) != SUCCESS)) {
        if (info->zend_extension_api_no > ZEND_EXTENSION_API_NO)
            fprintf(stderr,
                    "%s requires Zend Engine API version %d.\n"
                    "The Zend Engine API version %d which is installed, is outdated.\n\n",
                    extension->name, info->zend_extension_api_no, ZEND_EXTENSION_API_NO);
        else
            fprintf(stderr,
                    "%s requires Zend Engine API version %d.\n"
                    "The Zend Engine API version %d which is installed, is newer.\n"
                    "Contact %s at %s for a later version of %s.\n\n",
                    extension->name, info->zend_extension_api_no, ZEND_EXTENSION_API_NO,
                    extension->author, extension->URL, extension->name);
        return 0;
    }
    if (strcmp(ZEND_EXTENSION_BUILD_ID, info->build_id) &&
        (!extension->build_id_check ||
         extension->build_id_check(ZEND_EXTENSION_BUILD_ID) != SUCCESS)) {
        fprintf(stderr,
                "Cannot load %s - it was built with configuration %s, whereas running engine is %s\n",
                extension->name, info->build_id, ZEND_EXTENSION_BUILD_ID);
        return 0;
    }
    return 1;
}

ZEND_API int zend_load_extension(const char *path)
{
    void *handle = zend_dl_load(path);
    zend_extension_version_info *info;
    zend_extension *extension;

    if (!handle) {
        fprintf(stderr, "Failed loading %s:  %s\n", path, dlerror());
        return FAILURE;
    }
    info = (zend_extension_version_info *) zend_dl_fetch_symbol(handle, "extension_version_info");
    extension = (zend_extension *) zend_dl_fetch_symbol(handle, "zend_extension_entry");
    if (!info || !extension) {
        fprintf(stderr, "%s doesn't appear to be a valid Zend extension\n", path);
        zend_dl_unload(handle);
        return FAILURE;
    }
    if (!zend_extension_fits(extension, info)) {
        zend_dl_unload(handle);
        return FAILURE;
    }
    return zend_register_extension(extension, handle);
}

/* For zend_llist_apply_with_del: nonzero deletes the element. */
static int zend_extension_startup(void *data)
{
    zend_extension *extension = (zend_extension *) data;

    return extension->startup && extension->startup(extension) != SUCCESS;
}

int zend_startup_extensions(void)
{
    zend_llist_apply_with_del(&zend_extensions, zend_extension_startup);
    return SUCCESS;
}

void zend_shutdown_extensions(void)
{
    zend_llist_element *element;

    for (element = zend_extensions.head; element; element = element->next) {
        zend_extension *extension = (zend_extension *) element->data;

        if (extension->shutdown)
            extension->shutdown(extension);
    }
    zend_llist_destroy(&zend_extensions);
}

ZEND_API zend_extension *zend_get_extension(const char *extension_name)
{
    zend_llist_element *element;

    for (element = zend_extensions.head; element; element = element->next) {
        zend_extension *extension = (zend_extension *) element->data;

        if (!strcmp(extension->name, extension_name))
            return extension;
    }
    return NULL;
}

ZEND_API int zend_get_resource_handle(zend_extension *extension)
{
    if (last_resource_number >= ZEND_MAX_RESERVED_RESOURCES)
        return -1;
    extension->resource_number = last_resource_number;
    return last_resource_number++;
}

ZEND_API void zend_extension_dispatch_message(int message, void *arg)
{
    zend_llist_element *element;

    for (element = zend_extensions.head; element; element = element->next) {
        zend_extension *extension = (zend_extension *) element->data;

        if (extension->message_handler)
            extension->message_handler(message, arg);
    }
}

/* The op-array handlers, in list order. Compiling threads call these at
** the same time; the list only changes during start-up. */

/* Offsets of the handler fields of a zend_extension record. */
#define ZEND_EXTENSION_HANDLER(field) offsetof(zend_extension, field)

static void zend_extension_call_op_array_handlers(size_t handler, zend_op_array *op_array)
{
    zend_llist_element *element;

    for (element = zend_extensions.head; element; element = element->next) {
        op_array_handler_func_t f =
            *(op_array_handler_func_t *) ((char *) element->data + handler);

        if (f)
            f(op_array);
    }
}

void zend_extension_op_array_handler(zend_op_array *op_array)
{
    zend_extension_call_op_array_handlers(ZEND_EXTENSION_HANDLER(op_array_handler), op_array);
}

void zend_extension_op_array_ctor(zend_op_array *op_array)
{
    zend_extension_call_op_array_handlers(ZEND_EXTENSION_HANDLER(op_array_ctor), op_array);
}

void zend_extension_op_array_dtor(zend_op_array *op_array)
{
    zend_extension_call_op_array_handlers(ZEND_EXTENSION_HANDLER(op_array_dtor), op_array);
}
