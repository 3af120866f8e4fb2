"""Reads files out of a Qt binary resource file (".rcc"), without Qt.

The format (Qt's rcc, versions 1 to 3), all integers big-endian:
  header   "qres", version u32, tree offset u32, data offset u32, names offset u32,
           and from version 3 a flags word u32
  tree     an array of nodes; node 0 is the root directory. A node is
             name offset u32, flags u16, then
             directory (flags & 2): child count u32, first child index u32
             file:                  country u16, language u16, data offset u32
           followed, from version 2, by a last-modified time u64 (14 or 22 bytes a node)
  names    at names offset + name offset: length u16, hash u32, UTF-16BE characters
  data     at data offset + data offset: size u32, then the bytes. Flag 1 marks zlib data
           in qCompress form (u32 uncompressed size, then a zlib stream); flag 4 marks
           zstd data, which this reader refuses.
"""

import struct
import zlib

_COMPRESSED = 0x1
_DIRECTORY = 0x2
_COMPRESSED_ZSTD = 0x4


class RccError(Exception):
    pass


class Rcc:
    def __init__(self, data: bytes):
        if len(data) < 20 or data[:4] != b"qres":
            raise RccError("not a Qt resource file (no 'qres' magic)")
        self._data = data
        self.version, self._tree, self._payload, self._names = struct.unpack_from(">IIII", data, 4)
        if self.version not in (1, 2, 3):
            raise RccError(f"unknown resource format version {self.version}")
        self._node_size = 14 if self.version == 1 else 22

    @classmethod
    def open(cls, path: str) -> "Rcc":
        with open(path, "rb") as f:
            return cls(f.read())

    def _node(self, index: int):
        off = self._tree + index * self._node_size
        if off + 14 > len(self._data):
            raise RccError(f"tree node {index} lies outside the file")
        name_off, flags = struct.unpack_from(">IH", self._data, off)
        if flags & _DIRECTORY:
            count, first = struct.unpack_from(">II", self._data, off + 6)
            return name_off, flags, (count, first)
        _country, _language, data_off = struct.unpack_from(">HHI", self._data, off + 6)
        return name_off, flags, data_off

    def _name(self, name_off: int) -> str:
        off = self._names + name_off
        (length,) = struct.unpack_from(">H", self._data, off)
        raw = self._data[off + 6: off + 6 + 2 * length]
        return raw.decode("utf-16-be")

    def _payload_of(self, flags: int, data_off: int) -> bytes:
        off = self._payload + data_off
        (size,) = struct.unpack_from(">I", self._data, off)
        blob = self._data[off + 4: off + 4 + size]
        if len(blob) != size:
            raise RccError("file data runs past the end of the resource file")
        if flags & _COMPRESSED_ZSTD:
            raise RccError("zstd-compressed entry: not supported")
        if flags & _COMPRESSED:
            (expected,) = struct.unpack_from(">I", blob, 0)
            out = zlib.decompress(blob[4:])
            if len(out) != expected:
                raise RccError(f"entry inflates to {len(out)} bytes, header says {expected}")
            return out
        return blob

    def walk(self):
        """Yields (path, flags, data offset) for every file, paths joined with '/'."""
        stack = [(0, "")]
        while stack:
            index, prefix = stack.pop()
            name_off, flags, extra = self._node(index)
            name = "" if index == 0 else self._name(name_off)
            path = f"{prefix}/{name}" if prefix else name
            if flags & _DIRECTORY:
                count, first = extra
                for child in range(first, first + count):
                    stack.append((child, path))
            else:
                yield path, flags, extra

    def files(self):
        return sorted(path for path, _, _ in self.walk())

    def read(self, path: str) -> bytes:
        path = path.strip("/")
        for p, flags, data_off in self.walk():
            if p == path:
                return self._payload_of(flags, data_off)
        raise RccError(f"no entry {path!r} in the resource file")


if __name__ == "__main__":
    import sys

    if len(sys.argv) not in (2, 4):
        sys.exit("usage: rcc.py FILE.rcc               (list entries)\n"
                 "       rcc.py FILE.rcc ENTRY OUT     (extract one entry)")
    rcc = Rcc.open(sys.argv[1])
    if len(sys.argv) == 2:
        for p in rcc.files():
            print(p)
    else:
        with open(sys.argv[3], "wb") as f:
            f.write(rcc.read(sys.argv[2]))
