// The shell's door.
#pragma once
