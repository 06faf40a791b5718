#pragma once

// The shared list probe, under the name the client suites include.
#include "support/list_probe.h"
