# two nodes and a loop
graph [
  directed 0
  node [ id 0 laberce 13.5 cOstid 0 laberce 1 target 2 weight 3.5 costN10__cxx0name "x" ]
]
