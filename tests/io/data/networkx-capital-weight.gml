graph [
  node [
    id 0
    label "a"
  ]
  node [
    id 1
    label "b"
  ]
  node [
    id 2
    label "c"
  ]
  node [
    id 3
    label "d"
  ]
  node [
    id 4
    label "e"
  ]
  node [
    id 5
    label "f"
  ]
  edge [
    source 0
    target 1
    Weight 3
  ]
  edge [
    source 0
    target 2
    Weight 4
  ]
  edge [
    source 1
    target 2
    Weight 2.5
  ]
  edge [
    source 2
    target 3
    Weight 1.5
  ]
  edge [
    source 3
    target 4
    Weight 3
  ]
  edge [
    source 3
    target 5
    Weight 5
  ]
  edge [
    source 4
    target 5
    Weight 2
  ]
]
