/*
** php_basic.h: the remaining functions of "standard" (output control,
** files and paths, the host and the process, errors, hashes) and those of
** "Core" that live in this folder (function arguments, constants, errors,
** the garbage collector, the defined functions and variables).
*/
#ifndef PHP_BASIC_H
#define PHP_BASIC_H

#include "php.h"

#define FILE_USE_INCLUDE_PATH 1
#define FILE_IGNORE_NEW_LINES 2
#define FILE_SKIP_EMPTY_LINES 4
#define FILE_APPEND 8
#define FILE_NO_DEFAULT_CONTEXT 16

#define PHP_PATHINFO_DIRNAME 1
#define PHP_PATHINFO_BASENAME 2
#define PHP_PATHINFO_EXTENSION 4
#define PHP_PATHINFO_FILENAME 8
#define PHP_PATHINFO_ALL 15

BEGIN_EXTERN_C()

/* output_control.cpp */
PHP_FUNCTION(register_shutdown_function);
PHP_FUNCTION(ob_start);
PHP_FUNCTION(ob_flush);
PHP_FUNCTION(ob_clean);
PHP_FUNCTION(ob_end_flush);
PHP_FUNCTION(ob_end_clean);
PHP_FUNCTION(ob_get_flush);
PHP_FUNCTION(ob_get_clean);
PHP_FUNCTION(ob_get_contents);
PHP_FUNCTION(ob_get_length);
PHP_FUNCTION(ob_get_level);
PHP_FUNCTION(ob_implicit_flush);
PHP_FUNCTION(flush);

/* file.cpp */
PHP_FUNCTION(fopen);
PHP_FUNCTION(fclose);
PHP_FUNCTION(fwrite);
PHP_FUNCTION(fread);
PHP_FUNCTION(fgets);
PHP_FUNCTION(feof);
PHP_FUNCTION(fflush);
PHP_FUNCTION(rewind);
PHP_FUNCTION(ftell);
PHP_FUNCTION(fseek);
PHP_FUNCTION(file_get_contents);
PHP_FUNCTION(file_put_contents);
PHP_FUNCTION(file);

/* filestat.cpp */
PHP_FUNCTION(file_exists);
PHP_FUNCTION(is_file);
PHP_FUNCTION(is_dir);
PHP_FUNCTION(is_readable);
PHP_FUNCTION(is_writable);
PHP_FUNCTION(filesize);
PHP_FUNCTION(filemtime);
PHP_FUNCTION(unlink);
PHP_FUNCTION(mkdir);
PHP_FUNCTION(rmdir);
PHP_FUNCTION(rename);
PHP_FUNCTION(copy);
PHP_FUNCTION(touch);
PHP_FUNCTION(realpath);
PHP_FUNCTION(getcwd);
PHP_FUNCTION(chmod);
PHP_FUNCTION(tempnam);
PHP_FUNCTION(clearstatcache);

/* dir.cpp */
PHP_FUNCTION(opendir);
PHP_FUNCTION(readdir);
PHP_FUNCTION(rewinddir);
PHP_FUNCTION(closedir);
PHP_FUNCTION(scandir);

/* path.cpp */
PHP_FUNCTION(basename);
PHP_FUNCTION(dirname);
PHP_FUNCTION(pathinfo);

/* system.cpp */
PHP_FUNCTION(sleep);
PHP_FUNCTION(usleep);
PHP_FUNCTION(getenv);
PHP_FUNCTION(php_uname);
PHP_FUNCTION(sys_get_temp_dir);
PHP_FUNCTION(getmypid);
PHP_FUNCTION(memory_get_usage);
PHP_FUNCTION(memory_get_peak_usage);

/* errors.cpp: error_log of "standard"; the rest of "Core" */
PHP_FUNCTION(error_log);
PHP_FUNCTION(error_get_last);
PHP_FUNCTION(trigger_error);
PHP_FUNCTION(set_error_handler);
PHP_FUNCTION(restore_error_handler);
PHP_FUNCTION(set_exception_handler);
PHP_FUNCTION(restore_exception_handler);

/* hash.cpp */
PHP_FUNCTION(crc32);
PHP_FUNCTION(sha1);

/* core_functions.cpp ("Core") */
PHP_FUNCTION(func_num_args);
PHP_FUNCTION(func_get_arg);
PHP_FUNCTION(func_get_args);
PHP_FUNCTION(define);
PHP_FUNCTION(get_defined_functions);
PHP_FUNCTION(get_defined_vars);
PHP_FUNCTION(get_defined_constants);
PHP_FUNCTION(get_declared_classes);
PHP_FUNCTION(get_declared_interfaces);
PHP_FUNCTION(gc_collect_cycles);
PHP_FUNCTION(gc_enabled);
PHP_FUNCTION(gc_enable);
PHP_FUNCTION(gc_disable);

/* class_functions.cpp ("Core") */
PHP_FUNCTION(class_exists);
PHP_FUNCTION(interface_exists);
PHP_FUNCTION(get_class);
PHP_FUNCTION(get_parent_class);
PHP_FUNCTION(method_exists);
PHP_FUNCTION(property_exists);
PHP_FUNCTION(is_a);
PHP_FUNCTION(is_subclass_of);
PHP_FUNCTION(get_class_methods);
PHP_FUNCTION(get_object_vars);

/* Forgets the handlers set_error_handler replaced, as a request starts. */
void php_error_handlers_request_startup(void);

/* The warning of a file that would not open (after errno is set), as the
** running function's: "name(file): failed to open stream: reason". */
void php_open_failed(const char *filename, void ***tsrm_ls);

/* The resource type of the streams fopen opens ("stream"), registered at
** module start-up. */
extern int le_stream;
void php_register_file_resources(int module_number);
/* The same for the directories opendir opens. */
void php_register_dir_resources(int module_number);

/* Calls the functions the request registered, then forgets them. */
void php_call_shutdown_functions(void ***tsrm_ls);

END_EXTERN_C()

#endif
