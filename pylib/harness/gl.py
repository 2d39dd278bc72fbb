"""Which OpenGL renderer Mesa gives a program on a display, and which one the demo runs."""

import ctypes
import ctypes.util
import os

GL_RENDERER = 0x1F01
GLX_RGBA, GLX_DOUBLEBUFFER = 4, 5


def gl_renderer(display_name):
    """The GL_RENDERER string of a GLX context on the display's root window, made in this
    process, so with this process's environment (GALLIUM_DRIVER and the like): what a program
    started with the same environment gets. None when no context can be made."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    gl = ctypes.CDLL(ctypes.util.find_library("GL"))
    ptr, ulong = ctypes.c_void_p, ctypes.c_ulong
    x11.XOpenDisplay.restype, x11.XOpenDisplay.argtypes = ptr, [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype, x11.XDefaultRootWindow.argtypes = ulong, [ptr]
    x11.XCloseDisplay.argtypes = [ptr]
    x11.XFree.argtypes = [ptr]
    gl.glXChooseVisual.restype = ptr
    gl.glXChooseVisual.argtypes = [ptr, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    gl.glXCreateContext.restype = ptr
    gl.glXCreateContext.argtypes = [ptr, ptr, ptr, ctypes.c_int]
    gl.glXMakeCurrent.argtypes = [ptr, ulong, ptr]
    gl.glXDestroyContext.argtypes = [ptr, ptr]
    gl.glGetString.restype, gl.glGetString.argtypes = ctypes.c_char_p, [ctypes.c_uint]

    dpy = x11.XOpenDisplay(display_name.encode())
    if not dpy:
        return None
    try:
        attributes = (ctypes.c_int * 3)(GLX_RGBA, GLX_DOUBLEBUFFER, 0)
        visual = gl.glXChooseVisual(dpy, 0, attributes)
        if not visual:
            return None
        context = gl.glXCreateContext(dpy, visual, None, 1)
        x11.XFree(visual)
        if not context:
            return None
        try:
            if not gl.glXMakeCurrent(dpy, x11.XDefaultRootWindow(dpy), context):
                return None
            name = gl.glGetString(GL_RENDERER)
            gl.glXMakeCurrent(dpy, 0, None)
            return name.decode() if name else None
        finally:
            gl.glXDestroyContext(dpy, context)
    finally:
        x11.XCloseDisplay(dpy)


def thread_names(pid):
    """The names of a running process's threads; llvmpipe names its rasteriser threads
    "llvmpipe-N", softpipe starts none."""
    names = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                names.append(f.read().strip())
        except OSError:  # the thread ended meanwhile
            pass
    return names
