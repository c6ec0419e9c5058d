graph [ fireced 1 tedge [ source 7 target 9 ] node [ode - id 7 label "&#x40;&#66;" ] ]
