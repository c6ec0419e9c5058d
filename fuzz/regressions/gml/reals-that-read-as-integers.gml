graph [ node [ id 1 x 1.5 ] node [ id 2 x 3 ] node [ id 3 x Inf ] node [ id 4 x -INF ] edge [ source 1 target 2 w 2.0 c 1e300 ] edge [ source 2 target 3 w 3 c +INF ] ]
