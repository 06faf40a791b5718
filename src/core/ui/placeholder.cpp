// Keeps the library defined until its first classes land; remove then.
