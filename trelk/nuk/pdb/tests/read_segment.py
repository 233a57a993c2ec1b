"""Reads a segment file from standard input without the library. Prints its body in hexadecimal, and its classes."""
import ctypes
import io
import lzma
import struct
import subprocess
import sys
import zlib


def take(source, form):
    return struct.unpack("<" + form, source.read(struct.calcsize("<" + form)))


def text(source):
    return source.read(take(source, "I")[0] - 1).decode()


def decode_block(block):
    if codec == 5:
        return subprocess.run(["zstd", "-d"], input=block, capture_output=True, check=True).stdout
    chunk = ctypes.create_string_buffer(chunk_size)
    size = ctypes.CDLL("liblz4.so.1").LZ4_decompress_safe(block, chunk, len(block), chunk_size)
    return chunk.raw[:size]


def section(stored):
    if not compressed:
        return stored
    if codec == 0:
        return zlib.decompressobj().decompress(stored)
    if codec in (2, 6):
        return lzma.decompress(stored)
    blocks, plain = io.BytesIO(stored), b""
    while blocks.tell() < len(stored):
        plain += decode_block(blocks.read(take(blocks, "I")[0]))
    return plain


data = sys.stdin.buffer.read()
header = io.BytesIO(data)
*lead, header_size, header_end = take(header, "IHIHHH")
text(header)
body_size, body_end, footer_size, compressed, codec, chunk_size, level = take(header, "QQQIIIi")
assert lead == [25, 0x0BAD, 0, 0] and text(header) == "da39a3ee5e6b4b0d3255bfef95601890afd80709"
assert take(header, "QQ") == (len(data), 0) and header.tell() == header_size == header_end
body, footer = section(data[header_end:body_end]), section(data[body_end:])
assert (len(body), len(footer)) == (body_size, footer_size)

print(body.hex())
footer = io.BytesIO(footer)
(count,) = take(footer, "H")
text(footer)
for _ in range(count):
    print(*take(footer, "HIIII"), text(footer))
