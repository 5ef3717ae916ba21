"""Trimlet's engine from Python: HTML made smaller without changing how it renders.

    >>> import trimlet
    >>> trimlet.minify("<p>  two   words  </p>\\n")
    '<p> two words'

The module calls the engine library, libTrimlet.so, through ctypes; the
interpreter's lock is released while the engine works, so threads calling
``minify`` at once run in parallel. The library is the one named by the
environment variable TRIMLET_LIBRARY, else the one installed beside the
module (``<libdir>/trimlet/libTrimlet.so`` for the module in
``<libdir>/python3/dist-packages/trimlet``), else whatever the dynamic loader
finds under the name libTrimlet.so.
"""

from __future__ import annotations

import ctypes
import os
import threading
from pathlib import Path
from typing import Optional, Union, overload

__all__ = ["Error", "minify"]

# Status codes of trimlet_minify (trimlet.h).
_OK = 0
_SETTINGS_DEFAULT = 0
_SETTINGS_PATH = 1
_SETTINGS_TEXT = 2

Config = Union[str, "os.PathLike[str]", None]


class Error(Exception):
    """The engine refused the input or the settings.

    ``str(error)`` is the engine's reason; ``code`` is the C status
    (``TRIMLET_ERROR_*`` in trimlet.h), ``name`` its name.
    """

    def __init__(self, message: str, code: int = -1, name: str = "") -> None:
        super().__init__(message)
        self.code = code
        self.name = name


_lock = threading.Lock()
_lib: Optional[ctypes.CDLL] = None


def _candidates() -> list[str]:
    named = os.environ.get("TRIMLET_LIBRARY")
    if named:
        return [named]
    # <libdir>/python3/dist-packages/trimlet/__init__.py -> <libdir>/trimlet/libTrimlet.so
    beside = Path(__file__).absolute().parents[3] / "trimlet" / "libTrimlet.so"
    return [str(beside), "libTrimlet.so"]


def _library() -> ctypes.CDLL:
    global _lib
    with _lock:
        if _lib is None:
            failures = []
            for candidate in _candidates():
                try:
                    # CDLL, not PyDLL: the interpreter lock is released during every call.
                    lib = ctypes.CDLL(candidate)
                except OSError as e:
                    failures.append(str(e))
                    continue
                lib.trimlet_minify.argtypes = [
                    ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_int,
                    ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t),
                    ctypes.POINTER(ctypes.c_void_p),
                ]
                lib.trimlet_minify.restype = ctypes.c_int
                lib.trimlet_free.argtypes = [ctypes.c_void_p]
                lib.trimlet_free.restype = None
                lib.trimlet_error_name.argtypes = [ctypes.c_int]
                lib.trimlet_error_name.restype = ctypes.c_char_p
                _lib = lib
                break
            else:
                raise Error("cannot load the Trimlet engine: " + "; ".join(failures))
        return _lib


def _settings(config: Config) -> tuple[Optional[bytes], int]:
    if config is None:
        return None, _SETTINGS_DEFAULT
    if isinstance(config, os.PathLike):
        return os.fsencode(config), _SETTINGS_PATH
    if isinstance(config, str):
        # A settings document is XML: its text starts with "<", a path does not.
        if config.lstrip().startswith("<"):
            return config.encode("utf-8"), _SETTINGS_TEXT
        return os.fsencode(config), _SETTINGS_PATH
    raise TypeError(f"config must be a path, the text of a settings document or None, not {type(config).__name__}")


def _minify_bytes(html: bytes, config: Config) -> bytes:
    settings, kind = _settings(config)
    if settings is not None and b"\0" in settings:
        raise Error("the settings hold a byte 0", 1, "TRIMLET_ERROR_ARGUMENT")
    lib = _library()
    output = ctypes.c_void_p()
    size = ctypes.c_size_t()
    message = ctypes.c_void_p()
    code = lib.trimlet_minify(html, len(html), settings, kind, ctypes.byref(output), ctypes.byref(size),
                              ctypes.byref(message))
    try:
        if code != _OK:
            reason = ctypes.string_at(message.value).decode("utf-8", "replace") if message.value else "out of memory"
            raise Error(reason, code, lib.trimlet_error_name(code).decode("ascii"))
        return ctypes.string_at(output.value, size.value)
    finally:
        lib.trimlet_free(output)
        lib.trimlet_free(message)


@overload
def minify(html: str, config: Config = None) -> str: ...
@overload
def minify(html: bytes, config: Config = None) -> bytes: ...


def minify(html: Union[str, bytes], config: Config = None) -> Union[str, bytes]:
    """Returns ``html`` optimized with the settings ``config``.

    ``html`` is text (``str``, optimized as UTF-8, and a ``str`` comes back)
    or bytes (``bytes``, ``bytearray`` or ``memoryview``; ``bytes`` come
    back). ``config`` is None for the shipped defaults, a path (``str`` or
    ``os.PathLike``) of a settings document, or the text of one (a ``str``
    that starts with ``<``). Raises :class:`Error` with the engine's reason
    when it refuses the input (a byte 0, binary data) or the settings.
    """
    if isinstance(html, str):
        return _minify_bytes(html.encode("utf-8"), config).decode("utf-8")
    if isinstance(html, (bytes, bytearray, memoryview)):
        return _minify_bytes(bytes(html), config)
    raise TypeError(f"html must be str or bytes, not {type(html).__name__}")
