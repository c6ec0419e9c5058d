# two nodes and a loop
graph [
  directed 0
  node [ id 1 label "one &amp; \"only\"" ]
  node [ id 2 ]
  edge [ source 1 target 2 weight 3.5 cost 2 ]
  edge [ source 2 target 2 weight 0 ]
  edge [ source 2 target 1 name "x" ]
]
