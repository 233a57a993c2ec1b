# Takes the place of msg_puts.tcl in programs with a user interface. Their output goes the same way.

source [file join [file dirname [info script]] msg_puts.tcl]
