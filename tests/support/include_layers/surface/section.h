// A section that includes the page that includes it.
#pragma once

#include "pages/page.h"
