#pragma once
// The host library exports only what this marks: the public API that plug-ins
// use, and the embedding API (detail/ headers) that the runner and the tests
// use; everything else stays inside the library. Plug-ins may import only the
// public part (tests/host/HostBoundaryTest.cpp holds them to it).
#define HOST_API __attribute__((visibility("default")))
