// A control that reaches up into a utility page, and that knows the shell only through its door.
#pragma once

#include "app/shell.h"
#include "utility/chooser.h"
