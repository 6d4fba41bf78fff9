// Where play hands over to the title screen and the main menu.
#pragma once

#include "peg/menus.h"
#include "peg/title.h"
