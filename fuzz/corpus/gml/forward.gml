graph [ directed 1 edge [ source 7 target 8 ] node [ id 8 ] node [ id 7 label "&#x41;&#66;" ] ]
