#include "compbase/frames.h"
