// Keeps an object library valid while its folder holds no sources yet.
