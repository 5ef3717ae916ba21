// A shared library that loads but exports no Trimify: the program must say so.
extern "C" __attribute__((visibility("default"))) int TrimletStubWithoutEntry() { return 0; }
