N1 ;KYV V.20141216 Velkaro relief generator
N2 ;12/15/26 03:35:59
N3 ;source picture.bmp x=3 y=2 pix.
N4 ;1 pixel=0.2 mm
N5 ;diameter of cutter 3 mm
N6 ; % diameter of cutter= 10
N7 ; single sequence = 0.3 mm w osi Y
N8 ;size x=1mm, y=0mm
N9 ;strategy white->Z=0, black->Z=-2
N10 ;Max.F=400, Min.F=50
N11 G90
N12 G21
N13 F400
N14 G0 Z2.
N15 G0 X0. Y0.
N16 G01 X0. Y0.
N17 ; ******** course 1 / 1
N18 Y0.
N19 Z0. F400
N20 X0.2
N21 X0.4 Z-0.996 F225
N22 X0.4 Z-0.996
N23 Y0.2
N24 X0.4
N25 Z-2. F50
N26 X0.2
N27 X0. Z0. F400
N28 X0. Z0.
N29 G0 Z2.
N30 G0 X0. Y0.
N31 G01 X0. Y0.
N32 G0 Z2.
N33 M30
