/*
** engine_host.h: the smallest server around the engine that a benchmark
** needs: module start-up without php.ini, requests on the calling thread,
** shutdown. Request output and the error log go to standard error, so
** that a compile error shows while the benchmark's own report stays on
** standard output.
*/
#ifndef ENGINE_HOST_H
#define ENGINE_HOST_H

/* Starts the engine and its modules; false when start-up failed. */
bool engine_host_start(const char *argv0);
void engine_host_stop();

/* The calling thread's storage handle (what TSRMLS_FETCH yields). */
void ***engine_host_tsrm();

#endif
