Creator "igraph version 0.10.2 Thu Dec 24 04:33:08 2026"
Version 1
graph
[
  directed 0
  node
  [
    id 0
    name "a"
  ]
  node
  [
    id 1
    name "b"
  ]
  node
  [
    id 2
    name "c"
  ]
  node
  [
    id 3
    name "d"
  ]
  node
  [
    id 4
    name "e"
  ]
  node
  [
    id 5
    name "f"
  ]
  edge
  [
    source 1
    target 0
    weight 3
  ]
  edge
  [
    source 2
    target 1
    weight 2.5
  ]
  edge
  [
    source 2
    target 0
    weight 4
  ]
  edge
  [
    source 3
    target 2
    weight 1.5
  ]
  edge
  [
    source 4
    target 3
    weight 3
  ]
  edge
  [
    source 5
    target 4
    weight 2
  ]
  edge
  [
    source 5
    target 3
    weight 5
  ]
]
