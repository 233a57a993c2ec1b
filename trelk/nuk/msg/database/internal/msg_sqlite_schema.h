// The layout of a message database. Other programs read these files, so none of it may change.
#pragma once

namespace MSG_SQLITE_SCHEMA {

struct TABLE {
    const char* definition;
    const char* failure_suffix;  // ends the debug line when the table cannot be created
};

inline constexpr TABLE TABLES[] = {
    {"CREATE TABLE messages (sequence_id INTEGER PRIMARY KEY,message_id INTEGER,time TEXT NOT NULL,"
     "source TEXT NOT NULL,type TEXT NOT NULL,text TEXT NOT NULL,flag INTEGER,suppressible INTEGER,file TEXT,"
     "line INTEGER,location TEXT);",
     ""},
    {"CREATE TABLE hierarchy (parent_id INTEGER,child_id INTEGER PRIMARY KEY);", "for hierarchy table"},
    {"CREATE TABLE tags (message_id INTEGER,tag TEXT NOT NULL,value TEXT NOT NULL);", "for tags table"},
    {"CREATE TABLE tag_types (tag_type TEXT);", "for tag_types table"},
};

// Indexed by MSG_TAG_TYPE.
inline constexpr const char* TAG_NAMES[] = {"HPATH", "LIBRARY", "ENTITY", "LINE", "FILE"};

}  // namespace MSG_SQLITE_SCHEMA
