/*
** zend_dl.h: the engine's access to loadable libraries, shared by the
** module loader (extension=) and the Zend-extension loader
** (zend_extension=).
*/
#ifndef ZEND_DL_H
#define ZEND_DL_H

/* Opens a library, binding every symbol now, and makes its symbols
** visible to the libraries opened after it. NULL on failure (dlerror()). */
void *zend_dl_load(const char *path);

/* A symbol of the library, also under its '_'-prefixed name, as some
** systems export them. */
void *zend_dl_fetch_symbol(void *handle, const char *name);

/* Closes a library, unless ZEND_DONT_UNLOAD_MODULES is set or the process
** runs under AddressSanitizer: an open library keeps its symbols in leak
** reports. */
void zend_dl_unload(void *handle);

#endif
