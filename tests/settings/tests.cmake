# Settings screen tests.
