// Identifiers of the resources in boxview.rc, shared by the resource script and the code.
#pragma once

#define BOXVIEW_ICON 1
