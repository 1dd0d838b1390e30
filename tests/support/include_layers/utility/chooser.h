// A utility page.
#pragma once
