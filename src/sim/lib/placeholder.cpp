// The software module's library.
