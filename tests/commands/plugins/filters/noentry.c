/* A shared library that is no plug-in: it exports a function, but not the entry point. */
__attribute__((visibility("default"))) int lumora_something_else(void) { return 1; }
