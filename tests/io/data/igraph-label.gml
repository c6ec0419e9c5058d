Creator "igraph version 0.10.2 Thu Dec 24 04:33:08 2026"
Version 1
graph
[
  directed 0
  node
  [
    id 0
    label "A"
  ]
  node
  [
    id 1
    label "B"
  ]
  node
  [
    id 2
    label "C"
  ]
  node
  [
    id 3
    label "D"
  ]
  node
  [
    id 4
    label "E"
  ]
  node
  [
    id 5
    label "F"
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
