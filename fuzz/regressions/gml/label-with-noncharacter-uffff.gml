graph [ directed 1 ege [e 7 target 8 ] node [ id 8 ] node [ id 7 label "&﻿a `0[!sou﻿a '﻿a `0Rou﻿a '0R0zunod3﻿sou﻿a '﻿a `0Rou￿a '0R0#xode [ id 1 ] edge [ sour ;&#6*6;" ] ]
