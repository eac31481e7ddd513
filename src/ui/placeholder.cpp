// The window's library.
