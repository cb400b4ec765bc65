#pragma once
// The moments at which a process killed while it saves can leave a
// different file system: before each call that changes it (a write, a
// rename, an fsync, a file made or removed ...). This test program defines
// those C library functions itself, so that every library in it (the stream
// library, the C++ library's file buffers) calls them here first; they pass
// straight on to the C library unless the process has armed them.
//
// An armed process reports each such moment on a pipe ('S') and waits for
// the other side's go-ahead ('G') on a second pipe before it makes the call:
// the other side can kill it at exactly that moment, without tracing it and
// without any timing. The other side may also answer 'N' (the disk is full
// from this call on: every later call that takes room fails with ENOSPC),
// 'P' (this one call is refused with EACCES) or, at a folder's making,
// 'A' (go on, and stop once more right after the call, reported as 'A',
// before the caller sees what the call gave: the other side can change
// the file system between a call and the caller's next look at it).
//
// Built as a library of its own (ozkillpoints), the same definitions are
// preloaded into a program of the build: OZ_KILL_POINTS="<report fd> <go
// fd> [<project path>]" arms it from the start. With a project path the
// moments that concern it report their own letters: 'C' where a work file
// beside it (".<name>." and more) is made exclusively, 'R' where a file is
// renamed onto it, 'U' where a folder to unpack a project into ("_SP_"
// and more) is made.
namespace killpoints {

// From now on (in this process) every file-system change first reports 'S'
// on `report` and waits for 'G' on `go`. The process ends with status 91
// when the go pipe closes or brings anything else.
void Arm(int report, int go);
void Disarm();

// A moment of the caller's own (the start of a save, say): reported and
// waited for like the others; nothing when unarmed.
void Stop();

}  // namespace killpoints
