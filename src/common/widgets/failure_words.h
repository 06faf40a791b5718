#pragma once

// The words of a failure live beside the requests, so that a controller without widgets says them
// too; this header stays for the pages that include it here.
#include "core/network/failure_words.h"
