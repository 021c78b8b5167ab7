#pragma once

#include <string>

// Keys and certificates made fresh in memory for each test run (EC P-256).
struct TestIdentity {
    std::string certPem;
    std::string keyPem;
};

struct TestPki {
    std::string caCertPem;   // the authority the tests trust
    TestIdentity localhost;  // from that authority, names localhost
    TestIdentity otherHost;  // from that authority, names other.test only
    TestIdentity untrusted;  // names localhost, from an authority nobody trusts
    std::string caFile;      // caCertPem written to a temporary file
};

// Made once per process; the temporary file is removed at exit.
const TestPki& GetTestPki();
