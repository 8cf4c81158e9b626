// Built into the game only with the sanitizers (ZK_SANITIZE): the options the
// AddressSanitizer runtime starts with, before ASAN_OPTIONS adds its own.
//
// intercept_tls_get_addr=0: the runtime then keeps no ranges of its own for
// the blocks of dynamic TLS (the thread-local data of libraries loaded at run
// time, as the GL driver is). This runtime finds where such a block starts by
// a guess that only held for an older C library: a block that malloc placed
// 16 bytes past a page boundary is read as having a header in front of it, and
// the range made of those bytes is not memory. The leak check at exit scanned
// it and the check's own thread died ("Tracer caught signal 11"), in about one
// exit in ten. The blocks are still scanned: this C library takes them from
// malloc, and each is reached from the thread's own TLS.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
