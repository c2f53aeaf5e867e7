; Remark Music, the loader's built-in tune. One song of sixteen bars in
; A minor that loops every 30.72 seconds. Voice 1 plays the lead (pulse with a
; sweeping width), voice 2 the bass (sawtooth), voice 3 the drums (noise and
; pulse) and, between hits, the chord as a fast arpeggio.
; Assemble with make_tune.py (xa65).

SPEED   = 6         ; frames (of 20 ms) per step; sixteen steps a bar
LEAD_AD = $0a
LEAD_SR = $a8
BASS_AD = $0a
BASS_SR = $50
ARP_AD  = $00
ARP_SR  = $60       ; the arpeggio sits under the lead

sid     = $d400

; Zero page
frame   = $02       ; frames left in this step
step    = $03       ; 0-15 within the bar
bar     = $04       ; 0-15, then the song starts again
arpidx  = $05       ; which chord note voice 3 plays this frame
drumpos = $06       ; offset into the drum running on voice 3; $ff for none
drumptr = $07       ; and $08, that drum's frame list
pwlo    = $09       ; lead pulse width
pwhi    = $0a
pwdown  = $0b       ; nonzero while the width shrinks
drumctl = $0c

; ---- PSID header, version 2 (big-endian words) ----
        .asc "PSID"
        .byt $00,$02            ; version
        .byt $00,$7c            ; data offset
        .byt $00,$00            ; load address, from the data
        .byt $10,$00            ; init
        .byt $10,$03            ; play
        .byt $00,$01            ; songs
        .byt $00,$01            ; start song
        .byt $00,$00,$00,$00    ; speed, every song on the 50 Hz frame
name    .asc "Remark Music"
        .dsb 32-12,0
author  .asc "Corvinel Developers"
        .dsb 32-19,0
release .asc "2026 Corvinel"
        .dsb 32-13,0
        .byt $00,$14            ; flags, PAL, 6581
        .byt $00,$00            ; start page, page length
        .byt $00,$00            ; reserved
        .word $1000             ; load address

        *=$1000
        jmp init
        jmp play

; A = song number; there is only one song.
init    ldx #$18
        lda #0
clear   sta sid,x
        dex
        bpl clear
        sta step
        sta bar
        sta arpidx
        sta pwlo
        sta pwdown
        lda #1
        sta frame               ; the first play call starts step 0
        lda #$ff
        sta drumpos
        lda #$08
        sta pwhi
        sta sid+$11             ; voice 3 pulse at half width
        lda #LEAD_AD
        sta sid+$05
        lda #LEAD_SR
        sta sid+$06
        lda #BASS_AD
        sta sid+$0c
        lda #BASS_SR
        sta sid+$0d
        lda #ARP_AD
        sta sid+$13
        lda #ARP_SR
        sta sid+$14
        lda #$0f
        sta sid+$18             ; full volume, no filter
        rts

play    dec frame
        bne effects
        lda #SPEED
        sta frame
        jsr newstep
effects jsr sweep
        jmp voice3

; ---- one step of the song, lead, bass, drum ----
newstep lda step
        bne row
        lda #2                  ; each bar's arpeggio starts from its root
        sta arpidx
row     lda bar
        asl
        asl
        asl
        asl
        ora step
        tay
        lda melody,y
        beq bass                ; hold
        cmp #RE
        bne leadon
        lda #$40
        sta sid+$04             ; gate off, let the note ring out
        jmp bass
leadon  tax
        lda freqlo,x
        sta sid+$00
        lda freqhi,x
        sta sid+$01
        lda #$40                ; gate off and on again restarts the attack
        sta sid+$04
        lda #$41
        sta sid+$04

bass    ldx step
        lda basspat,x
        bmi drum                ; $ff, hold
        ldx bar
        clc
        adc roots,x
        tax
        lda freqlo,x
        sta sid+$07
        lda freqhi,x
        sta sid+$08
        lda #$20
        sta sid+$0b
        lda #$21
        sta sid+$0b

drum    ldx bar
        lda drumsel,x
        ora step
        tax
        lda drumpat,x
        beq next
        tax
        lda drumlo-1,x
        sta drumptr
        lda drumhi-1,x
        sta drumptr+1
        lda drumad-1,x
        sta sid+$13
        lda #0
        sta sid+$14
        sta drumpos
        sta sid+$12             ; gate off, so the hit starts a fresh attack

next    inc step
        lda step
        cmp #16
        bne done
        lda #0
        sta step
        lda bar
        clc
        adc #1
        and #15
        sta bar
done    rts

; ---- every frame, the lead's pulse width sweeps up and down ----
sweep   lda pwdown
        bne down
        lda pwlo
        clc
        adc #$30
        sta pwlo
        bcc setpw
        inc pwhi
        lda pwhi
        cmp #$0e
        bcc setpw
        inc pwdown
        bne setpw
down    lda pwlo
        sec
        sbc #$30
        sta pwlo
        bcs setpw
        dec pwhi
        lda pwhi
        cmp #$03
        bcs setpw
        lda #0
        sta pwdown
setpw   lda pwlo
        sta sid+$02
        lda pwhi
        sta sid+$03
        rts

; ---- every frame, voice 3 plays the next drum frame, or the arpeggio ----
voice3  ldy drumpos
        bmi arp
        lda (drumptr),y         ; control byte; 0 ends the drum
        beq drumend
        sta drumctl
        iny
        lda (drumptr),y
        sta sid+$0f
        lda #0
        sta sid+$0e
        lda drumctl
        sta sid+$12
        iny
        sty drumpos
        rts
drumend lda #$ff
        sta drumpos
        lda #ARP_AD
        sta sid+$13
        lda #ARP_SR
        sta sid+$14
        lda #$40
        sta sid+$12
arp     ldx arpidx
        inx
        cpx #3
        bne arpnote
        ldx #0
arpnote stx arpidx
        ldy bar
        txa
        clc
        adc chord,y             ; 0 for major, 3 for minor, the row of intervals
        tax
        lda interval,x
        clc
        adc roots,y
        adc #12                 ; an octave above the bass
        tax
        lda freqlo,x
        sta sid+$0e
        lda freqhi,x
        sta sid+$0f
        lda #$41
        sta sid+$12
        rts

; ---- the song ----
; Bass note of each bar's chord, and whether the chord is major (0) or minor (3).
;          Am  F   C   G   Am  F   G   E   F   G   Em  Am  Dm  G   C   E
roots   .byt A2, F2, C3, G2, A2, F2, G2, E2, F2, G2, E2, A2, D2, G2, C3, E2
chord   .byt 3,  0,  0,  0,  3,  0,  0,  0,  0,  0,  3,  3,  3,  0,  0,  0
interval .byt 0,4,7, 0,3,7

; Bass line over one bar, in semitones above the root; $ff holds.
basspat .byt 0,$ff,12,0, $ff,0,12,$ff, 0,$ff,12,0, $ff,7,12,$ff

; Drums, 1 kick, 2 snare, 3 hi-hat. The last bar of each half has a fill.
drumsel .byt 0,0,0,0,0,0,0,16, 0,0,0,0,0,0,0,16
drumpat .byt 1,0,3,0, 2,0,3,0, 1,0,1,3, 2,0,3,3
        .byt 1,0,3,0, 2,0,3,0, 1,0,2,2, 2,2,2,2

drumlo  .byt <kick, <snare, <hihat
drumhi  .byt >kick, >snare, >hihat
drumad  .byt $08, $09, $03
; Per frame, control register, frequency high byte; 0 ends.
kick    .byt $81,$20, $11,$0c, $11,$09, $11,$07, $11,$05, $10,$04, 0
snare   .byt $41,$10, $81,$40, $81,$38, $81,$30, $81,$2c, $80,$28, 0
hihat   .byt $81,$70, $80,$70, 0

; Lead, one byte a step, sixteen steps a bar; HO holds, RE releases.
melody
        .byt A4,HO,HO,HO, C5,HO,E5,HO, D5,HO,C5,HO, B4,HO,C5,HO     ; Am
        .byt A4,HO,HO,HO, HO,HO,F4,HO, A4,HO,C5,HO, HO,HO,A4,HO     ; F
        .byt G4,HO,HO,HO, C5,HO,E5,HO, G5,HO,HO,HO, E5,HO,C5,HO     ; C
        .byt D5,HO,HO,HO, HO,HO,B4,HO, G4,HO,HO,HO, RE,HO,G4,HO     ; G
        .byt A4,HO,A4,HO, C5,HO,E5,HO, HO,HO,A5,HO, G5,HO,E5,HO     ; Am
        .byt F5,HO,HO,HO, E5,HO,C5,HO, A4,HO,HO,HO, C5,HO,D5,HO     ; F
        .byt D5,HO,HO,HO, B4,HO,G4,HO, B4,HO,D5,HO, G5,HO,HO,HO     ; G
        .byt E5,HO,HO,HO, D5,HO,B4,HO, Gs4,HO,HO,HO, HO,HO,RE,HO    ; E
        .byt C5,HO,C5,HO, A4,HO,C5,HO, F5,HO,HO,HO, E5,HO,F5,HO     ; F
        .byt G5,HO,HO,HO, HO,HO,F5,HO, D5,HO,HO,HO, B4,HO,HO,HO     ; G
        .byt E5,HO,HO,HO, G5,HO,B5,HO, HO,HO,G5,HO, E5,HO,HO,HO     ; Em
        .byt A5,HO,HO,HO, HO,HO,G5,HO, E5,HO,HO,HO, C5,HO,HO,HO     ; Am
        .byt D5,HO,F5,HO, A5,HO,HO,HO, G5,HO,F5,HO, E5,HO,D5,HO     ; Dm
        .byt B4,HO,D5,HO, G5,HO,HO,HO, F5,HO,D5,HO, B4,HO,HO,HO     ; G
        .byt C5,HO,E5,HO, G5,HO,C6,HO, HO,HO,HO,HO, B5,HO,G5,HO     ; C
        .byt B5,HO,HO,HO, Gs5,HO,HO,HO, E5,HO,HO,HO, B4,HO,RE,HO    ; E

#include "notes.s"
