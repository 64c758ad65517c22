// Compiled by the tests with VORNIK_METHOD set to a method's name: spelt as the contract
// spells it, the call compiles; misspelt, it does not.
#include "host/HostInterface.h"

bool callTheMethod() { return host::callHost(host::methods::VORNIK_METHOD, "https://example.com"); }
