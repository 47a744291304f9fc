// Preloaded into a program on real raylib, glXGetCurrentDisplay answers that no GLX context is
// current, as it does where raylib's GLFW made its context with EGL: the layer's watch then
// cannot find raylib's connection. GLFW itself never asks it.
extern "C" void* glXGetCurrentDisplay() { return nullptr; }
