#include "tests/support/fake_services.hpp"
