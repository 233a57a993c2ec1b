// The enumerations that every part of the message system shares.
#pragma once

// Messages store Error, Info, Warning or Debug. Extra Info and Critical Warning are how an Info and a Warning of
// severity level 1 are shown: their "real type".
enum MSG_POST_TYPE : int {
    MSG_TYPE_ERROR,
    MSG_TYPE_INFO,
    MSG_TYPE_WARNING,
    MSG_TYPE_DEBUG,
    MSG_TYPE_EXTRA_INFO,
    MSG_TYPE_CRITICAL_WARNING,
    MSG_TYPE_INVALID,  // not given a type yet
};

// What the rule that suppressed a message applies to.
enum MSG_SUPPRESS_TYPE : int {
    MSG_SUPPRESS_INSTANCE,  // messages whose arguments and locations match
    MSG_SUPPRESS_ALL,       // every message with the help id
    MSG_SUPPRESS_NEWLY,     // in the message database only: a rule suppressed the message as it was posted
};

// The keys of a message's tags.
enum MSG_TAG_TYPE : int {
    MSG_TAG_HPATH,
    MSG_TAG_LIBRARY,
    MSG_TAG_ENTITY,
    MSG_TAG_LINE,
    MSG_TAG_FILE,
};

// The button sets of prompts.
enum MSG_PROMPT_TYPE : int {
    MSG_PROMPT_CANCEL_OK,
    MSG_PROMPT_OK,
    MSG_PROMPT_RETRY_CANCEL,
    MSG_PROMPT_OK_CANCEL,
    MSG_PROMPT_YES_NO_CANCEL,
    MSG_PROMPT_YES_NO,
    MSG_PROMPT_NO_YES_CANCEL,
    MSG_PROMPT_ABORT_RETRY_CANCEL,
};
