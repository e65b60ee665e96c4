N1 ;KYV V.20141216 Velkaro relief generator
N2 ;12/15/26 03:35:59
N3 ;source picture.bmp x=3 y=2 pix.
N4 ;1 pixel=0.2 mm
N5 ;diameter of cutter 3 mm
N6 ; % diameter of cutter= 10
N7 ; single sequence = 0.3 mm w osi Y
N8 ;size x=1mm, y=0mm
N9 ;strategy white->Z=0, black->Z=-2
N10 G90
N11 G21
N12 F400
N13 G0 Z2.
N14 G0 X0. Y0.
N15 G01 X0. Y0.
N16 ; ******** course 1 / 1
N17 Y0.
N18 Z0.
N19 X0.2
N20 X0.4 Z-0.996
N21 X0.4 Z-0.996
N22 Y0.2
N23 X0.4
N24 Z-2.
N25 X0.2
N26 X0. Z0.
N27 X0. Z0.
N28 G0 Z2.
N29 G0 X0. Y0.
N30 G01 X0. Y0.
N31 G0 Z2.
N32 M30
