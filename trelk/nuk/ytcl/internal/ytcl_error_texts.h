// What the user is told about unknown packages and commands. Each is a format for ytcl_error_msg_impl.
#pragma once

// Package; package and version.
inline constexpr char YTCL_MISSING_PACKAGE[] =
    "ERROR: Tcl package \"%s\" does not exist. Specify an available Brenvox Tcl package. "
    "Type \"help\" for a list of available Brenvox Tcl packages.";
inline constexpr char YTCL_MISSING_PACKAGE_VERSION[] =
    "ERROR: Tcl package \"%s\" version \"%s\" does not exist. Specify an available Brenvox Tcl package. "
    "Type \"help\" for a list of available Brenvox Tcl packages.";

inline constexpr char YTCL_NO_PACKAGE_HELP[] =
    "ERROR: Tcl package does not exist or is not supported by Brenvox Tcl help: %s. "
    "Specify an available Tcl package. Type \"help\" for a list of available packages.";
inline constexpr char YTCL_NO_PACKAGE_VERSION_HELP[] =
    "ERROR: Tcl package \"%s\" version \"%s\" does not exist or is not supported by Brenvox Tcl help. "
    "Specify an available Tcl package. Type \"help\" for a list of available packages.";

// Command; command and version.
inline constexpr char YTCL_NO_COMMAND_HELP[] =
    "ERROR: Tcl command does not exist or is not supported by Brenvox Tcl help: %s. "
    "Specify an available Brenvox Tcl command. Type \"info commands\" for a list of available commands.";
inline constexpr char YTCL_NO_COMMAND_VERSION_HELP[] =
    "ERROR: Tcl command \"%s\" version \"%s\" does not exist or is not supported by Brenvox Tcl help. "
    "Specify an available Brenvox Tcl command. Type \"info commands\" for a list of available commands.";

// Name; name and version.
inline constexpr char YTCL_ILLEGAL_NAME[] =
    "ERROR: Illegal Brenvox Tcl package or command: %s. Specify an available Brenvox Tcl package or command.";
inline constexpr char YTCL_ILLEGAL_NAME_VERSION[] =
    "ERROR: Illegal Brenvox Tcl package or command: %s, version %s. "
    "Specify an available Brenvox Tcl package or command.";

// Name, plural ending, the executables.
inline constexpr char YTCL_COMMAND_ELSEWHERE[] =
    "ERROR: Brenvox Tcl command \"%s\" is only available for use in the following executable%s:%s";
inline constexpr char YTCL_PACKAGE_ELSEWHERE[] =
    "ERROR: Brenvox Tcl package \"%s\" is only available for use in the following executable%s:%s";

// Command, long package name, short package name.
inline constexpr char YTCL_PACKAGE_NOT_LOADED[] =
    "ERROR: Brenvox Tcl command \"%s\" belongs to the \"%s\" package which is currently not loaded. "
    "Please type \"load_package %s\" to load the package before using this command.";
