graph [ node [ id 1 s NAN t Inf ] node [ id 2 s 1 ] edge [ source 1 target 2 w NAN v -Inf ] edge [ source 2 target 1 w "nan" u +inf ] ]
