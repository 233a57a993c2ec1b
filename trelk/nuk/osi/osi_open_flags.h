// The flags of osi_open. Their values are the framework's own on every platform: never pass O_CREAT and its kin.
#pragma once

// Exactly one kind of access.
inline constexpr int OSI_O_RDONLY = 0x0;
inline constexpr int OSI_O_WRONLY = 0x1;
inline constexpr int OSI_O_RDWR = 0x2;
inline constexpr int OSI_O_ACCESS_MASK = 0x3;

inline constexpr int OSI_O_APPEND = 0x8;
inline constexpr int OSI_O_RANDOM = 0x10;      // a hint for read-ahead
inline constexpr int OSI_O_SEQUENTIAL = 0x20;  // likewise
inline constexpr int OSI_O_TEMPORARY = 0x40;   // the name is removed as soon as the file is open
inline constexpr int OSI_O_NOINHERIT = 0x80;   // close-on-exec
inline constexpr int OSI_O_CREAT = 0x100;
inline constexpr int OSI_O_TRUNC = 0x200;
inline constexpr int OSI_O_EXCL = 0x400;
inline constexpr int OSI_O_OBTAIN_DIR = 0x2000;  // without it a directory does not open

// Accepted, and without effect on any byte.
inline constexpr int OSI_O_SHORT_LIVED = 0x1000;
inline constexpr int OSI_O_TEXT = 0x4000;
inline constexpr int OSI_O_BINARY = 0x8000;
inline constexpr int OSI_O_WTEXT = 0x10000;
inline constexpr int OSI_O_U16TEXT = 0x20000;
inline constexpr int OSI_O_U8TEXT = 0x40000;
