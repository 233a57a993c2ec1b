# Runs first in every interpreter, before any of the framework's commands and variables exist.

rename ::puts ::puts_original

# Tcl's own puts, except that a child process hands its output to its parent.
proc ::puts {args} {
    if {[info exists ::brenvox(ipc_mode)] && $::brenvox(ipc_mode) eq "1" && [namespace which ::zputs] ne ""} {
        ::zputs {*}$args
    } elseif {[catch {::puts_original {*}$args} reason options]} {
        return -code error -errorcode [dict get $options -errorcode] [string map {::puts_original puts} $reason]
    }
    return
}

# What a parent evaluates for the output of its child.
proc ::echo_stdout {text} {
    ::puts -nonewline stdout $text
}
