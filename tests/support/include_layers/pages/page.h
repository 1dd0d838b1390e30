// A page that includes a section which includes the page again.
#pragma once

#include "surface/section.h"
